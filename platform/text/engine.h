#pragma once
#include <string>

typedef struct _PangoContext PangoContext;

namespace text::detail {

// The process's font map and the pango contexts laid out with, created on first use.
PangoContext* context(bool antialias);

}  // namespace text::detail
