#pragma once

// A width and a height.
class clsSize {
  public:
    explicit clsSize(double Width = 0, double Height = 0) : width(Width), height(Height) {}
    void destroy() { width = height = 0; }

    double width;
    double height;
};
