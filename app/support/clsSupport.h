#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/classic/bitmap.h"
#include "platform/classic/bitmap_data.h"
#include "platform/classic/display_object.h"
#include "platform/classic/text_field.h"
#include "platform/text/text.h"

class clsGradient;

// The support library: the text picture and glow of the gradient text, disposal routines,
// picture effects, a pixel-exact overlap test, geometry, random numbers and formatting.
// Every routine is static and runs on the event thread.
class clsSupport {
  public:
    clsSupport() = delete;

    using BitmapDataPtr = classic::BitmapDataPtr;
    using Point = classic::Point;

    // What CreateTextImages gives back.
    struct TextImage {
        BitmapDataPtr picture;
        std::vector<text::LineMetrics> lines;
        std::string text;
        // The field the picture was drawn from: the size chosen and its anti-aliasing
        // ("advanced" under size 40, "normal" from 40 up, decided on the requested size).
        double chosenSize = 0;
        std::string antiAliasType;
        double fieldWidth = 0, fieldHeight = 0;
    };

    // Lays out the text in a field of width x height, shrinks it one size at a time from
    // fontSize down to 4 until it fits, and draws it into a transparent picture 4 units
    // larger each way, shifted 1 unit to the right.
    static TextImage CreateTextImages(const std::string& Text, const std::string& font,
                                      int fontSize, const std::string& alignment, double width,
                                      double height, bool wordWrap = true, bool showBorder = false,
                                      bool forceWrappingByNewLine = false, int leading = 0,
                                      double letterSpacing = 0, bool kerning = false);
    // src drawn through an outer glow into a picture StrokeSize larger on every side.
    static BitmapDataPtr CreateBitmapDataGlow(const classic::BitmapData& src, int StrokeSize = 2,
                                              std::uint32_t StrokeColor = 0xFFFFFF,
                                              bool KnockOut = false, bool Smoothing = false,
                                              double Strength = 10);
    // The shrink-to-fit on an existing field; returns the field's text.
    static std::string AutoResizeText(classic::TextField& Textbox, double width, double height,
                                      bool forceWrappingByNewLine = false);

    // Disposal.
    static void DisposeOfSprite(classic::Sprite* obj);
    static void DisposeOfBitmap(classic::Bitmap* obj, bool DisposeOfBitmapData = true);
    static void DisposeOfBitmapData(classic::BitmapData* obj);
    static void DisposeOfVectorBitmapData(std::vector<BitmapDataPtr>* v);

    // Picture effects.
    static std::shared_ptr<classic::Shape> CreateGradientBitmapData(double width, double height,
                                                                    const clsGradient& grad);
    static BitmapDataPtr CreateBitmapDataStroke(const classic::BitmapData& src, int StrokeSize = 2,
                                                std::uint32_t StrokeColor = 0xFFFFFF,
                                                bool MergeSource = true, bool KnockOut = false,
                                                bool Smoothing = false);
    static BitmapDataPtr CreateDialogBitmapData(const classic::BitmapData& src, int Width,
                                                int Height);
    static BitmapDataPtr ResizeBitmapData(const classic::BitmapData& src, int newWidth,
                                          int newHeight, bool Smoothing);
    static BitmapDataPtr CreateHighlightedImage(const classic::BitmapData& src, std::uint32_t color,
                                                double alpha);
    static BitmapDataPtr CreateBitmapDataFromSprite(const classic::DisplayObject& spr);
    static void FillSprite(classic::Sprite& src, std::uint32_t Color = 0, double x = 0,
                           double y = 0, double width = 1, double height = 1);
    // Pixel-exact overlap of two objects on the same root.
    static bool DoSpritesIntersect(const classic::DisplayObject& s1,
                                   const classic::DisplayObject& s2);

    // Geometry (degrees clockwise from straight up, y growing downward).
    static double ToDegrees(double Randians);
    static double ToRadians(double Degrees);
    static double GetDegreesBetweenCoords(double x1, double y1, double x2, double y2);
    static double GetDegreesBetweenPoints(Point Point1, Point Point2);
    static double GetRadiansBetweenCoords(double x1, double y1, double x2, double y2);
    static double GetRadiansBetweenPoints(Point Point1, Point Point2);
    static double GetDistanceBetweenCoords(double x1, double y1, double x2, double y2);
    static double GetDistanceBetweenPoints(Point Point1, Point Point2);
    static double GetDistanceDelta(double dx, double dy);
    static double GetDistancePercentage(double a, double b, double Percentage);
    static double GetPointOnLine2DPercentage(double a, double b, double PercentageFromPointA);
    // The point DistanceFromPointA along the line from a towards b (b < a included); a when
    // both are equal.
    static double GetPointOnLine2D(double a, double b, double DistanceFromPointA);
    static Point GetMidPointBetweenCoords(double x1, double y1, double x2, double y2);
    static Point GetMiddleBetweenPoints(Point Point1, Point Point2);
    static std::optional<Point> GetIntersectionPointFromCoords(double x1, double y1, double x2,
                                                               double y2, double x3, double y3,
                                                               double x4, double y4);
    static std::optional<Point> getIntersectionPointFromPoints(Point Line1_Point1,
                                                               Point Line1_Point2,
                                                               Point Line2_Point1,
                                                               Point Line2_Point2);
    static Point GetPointOnLineFromCoords(double x1, double y1, double x2, double y2,
                                          double DistanceFromX1Y1);
    static Point GetPointOnLineFromPoints(Point Point1, Point Point2, double DistanceFromPoint1);
    static Point GetPointOnLineFromCoordsPercentage(double x1, double y1, double x2, double y2,
                                                    double PercentageBetweenFromX1Y1);
    static Point GetPointOnLineFromPointsPercentage(Point Point1, Point Point2,
                                                    double PercentageBetweenFromPoint1);
    static Point GetBezierPoint(Point StartPoint, Point EndPoint, Point StartControlPoint,
                                Point EndControlPoint, double TotalSteps, double Step);
    static double GetBezier2D(double p1, double p2, double cp1, double cp2, double TotalSteps,
                              double Step);
    static double GetBezier2DPercentage(double p1, double p2, double cp1, double cp2,
                                        double Percentage);
    static int GetIndexOfPointInVector(Point PointToFind, const std::vector<Point>& VectorArray);

    // Random numbers from the program's random source.
    static double randomEX(double Min, double Max, double Precision = 1);
    // A uniform shuffle: every element once, in a new flat list.
    static std::vector<std::any> RandomizeArray(std::vector<std::any> src);

    // Formatting.
    static std::string SecToTime(double sec, bool PaddMinutes = true, bool PaddHours = false,
                                 bool UseDoubleDigits = false, const std::string& Seperator = ":");
    static std::string uintToRGB(std::uint32_t color, bool AddPrefix = true);
    static std::string uintToARGB(std::uint32_t color, bool AddPrefix = true);

    // Text.
    static std::string replace(const std::string& p_string, const std::string& string_to_replace,
                               const std::string& replace_with);
    static std::string trim(const std::string& p_string);
    // An empty pad text leaves the text as it is.
    static std::string padLeft(const std::string& p_string, const std::string& p_padChar,
                               std::size_t p_length);
    static std::string escapePattern(const std::string& p_pattern);
    // The string with backslash, carriage return, line feed and double quote escaped.
    static std::string _quote(const std::string& p_string);
    static char32_t _swapCase(char32_t p_char);
    static std::uint32_t _minimum(std::uint32_t a, std::uint32_t b, std::uint32_t c);
};
