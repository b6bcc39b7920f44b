# Warning flags shared by every target of the project.
add_library(calvenor_warnings INTERFACE)
target_compile_options(calvenor_warnings INTERFACE
    -Wall -Wextra -Wformat=2 -Wundef -Wcast-qual -Wnon-virtual-dtor
    -Woverloaded-virtual -Wold-style-cast)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(calvenor_warnings INTERFACE -Wshadow=local)
endif()
if(WARNINGS_AS_ERRORS)
    target_compile_options(calvenor_warnings INTERFACE -Werror)
endif()

# Qt's text conversions must name their encoding.
add_library(calvenor_qt_defines INTERFACE)
target_compile_definitions(calvenor_qt_defines INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER QT_NO_KEYWORDS QT_NO_FOREACH
    QT_DISABLE_DEPRECATED_BEFORE=0x060400)

# The parsers of binary formats also check integer conversions.
set(CALVENOR_PARSER_FLAGS -Wconversion -Wsign-conversion)
