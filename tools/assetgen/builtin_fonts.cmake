# The four built-in fonts: free-licensed stand-ins from Debian's font packages, each registered
# by the application under the family name its code asks for. Included by the generator (which
# draws with them) and by app/builtin (which embeds them).
#   VARDEL2_BUILTIN_FONT_FAMILIES        the application's family names
#   VARDEL2_BUILTIN_FONT_<family>        the font file
#   VARDEL2_BUILTIN_FONT_<family>_FACE   the family name inside that file
#   VARDEL2_BUILTIN_FONT_<family>_LICENSE  the package's copyright file

set(VARDEL2_BUILTIN_FONT_FAMILIES VagRounded Dancing_Superserif Kinghorn Corbel)

function(vardel2_builtin_font family face package file)
    find_file(VARDEL2_BUILTIN_FONT_${family} NAMES ${file}
        PATHS /usr/share/fonts/truetype /usr/share/fonts/opentype
        PATH_SUFFIXES ${package} NO_DEFAULT_PATH)
    if(NOT VARDEL2_BUILTIN_FONT_${family})
        message(FATAL_ERROR "Built-in font ${file} not found: install fonts-${package} (scripts/setup)")
    endif()
    set(VARDEL2_BUILTIN_FONT_${family}_FACE "${face}" PARENT_SCOPE)
    set(VARDEL2_BUILTIN_FONT_${family}_LICENSE /usr/share/doc/fonts-${package}/copyright PARENT_SCOPE)
endfunction()

vardel2_builtin_font(VagRounded "Comfortaa" comfortaa Comfortaa-Bold.ttf)
vardel2_builtin_font(Dancing_Superserif "Dancing Script" dancingscript DancingScript-Bold.otf)
vardel2_builtin_font(Kinghorn "Leckerli One" leckerli-one LeckerliOne-Regular.ttf)
vardel2_builtin_font(Corbel "Open Sans" open-sans OpenSans-Bold.ttf)

# "--font Family=Face=path" arguments for the generator.
set(VARDEL2_BUILTIN_FONT_ARGS "")
foreach(family ${VARDEL2_BUILTIN_FONT_FAMILIES})
    list(APPEND VARDEL2_BUILTIN_FONT_ARGS
        --font "${family}=${VARDEL2_BUILTIN_FONT_${family}_FACE}=${VARDEL2_BUILTIN_FONT_${family}}")
endforeach()
