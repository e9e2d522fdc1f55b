#pragma once
// The parents' corner and the promotion screen: the age gate's dialog, the parents' page,
// the promotion screen's header, background and tiles, and the sample site's app icons.
#include "tools/assetgen/src/painters.h"

namespace assetgen {
class Canvas;
namespace art {

void promoCaptcha(Canvas&, const PaintJob&);      // the age gate's dialog with its question
void promoParentsPage(Canvas&, const PaintJob&);  // the tall parents' page
void promoHeader(Canvas&, const PaintJob&);       // promotion screen's header band
void promoBackground(Canvas&, const PaintJob&);   // promotion screen's backdrop
void promoTile(Canvas&, const PaintJob&);         // a promotion tile (featured or ordinary)
void promoAppIcon(Canvas&, const PaintJob&);      // an invented app's icon

}  // namespace art
}  // namespace assetgen
