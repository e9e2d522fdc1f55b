/*
 * Sets the text in a temporary field, draws that field with its glow into a transparent bitmap,
 * and hands back only the bitmap.
 */
#include "scenes/ColoringBook/ColoringInterface/CB_Text_Maker.h"

#include "Vardel2.h"
#include "Zentrova.h"
#include "common/WholeNumber.h"
#include "platform/classic/text_field.h"

std::shared_ptr<classic::Bitmap> CB_Text_Maker::Create_a_Word(const std::string& The_Text,
                                                              std::uint32_t /*The_Color*/,
                                                              const std::string& /*T_Font*/,
                                                              double TF_Size,
                                                              std::uint32_t /*Glow*/) {
    const int size = wholeNumber(TF_Size * Zentrova::SCALE_FACTOR);
    auto field = classic::TextField::create();
    classic::TextFormat format;
    format.font = Vardel2::Kinghorn;
    format.size = size;
    format.color = kTextColour;
    format.align = text::Align::Left;
    field->setFormat(format);
    field->selectable = false;
    // With left auto-size the field grows to fit its text, so its width and height are read only
    // after the format and the text are set.
    field->setAutoSize(classic::AutoSize::Left);
    field->setText("  " + The_Text + " ");
    // The member is reset before it is filled, so no setting made on it from outside carries over
    // into this caption.
    filter = classic::GlowFilter{};
    filter.color = 0x000000;
    filter.alpha = 1;
    filter.blurX = filter.blurY = 2;
    filter.strength = 3;
    filter.quality = 3;
    field->setFilters({filter});
    // The field goes into a holder so that its own glow is drawn with it.
    auto holder = classic::Sprite::create();
    holder->addChild(field);
    // The fill of 0 keeps the background transparent, and the 6 extra units leave the glow room
    // beyond the field's right and lower edges.
    auto bitmap = classic::BitmapData::create(wholeNumber(field->width()) + 6,
                                              wholeNumber(field->height()) + 6, true, 0);
    bitmap->draw(*holder, {}, nullptr, nullptr, true, classic::Quality::Best);
    return classic::Bitmap::create(bitmap, false);
}
