# One INTERFACE target carries the warnings and sanitizer flags every target of ours uses.
add_library(halvo_flags INTERFACE)
target_compile_options(halvo_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wno-unused-parameter -Wnon-virtual-dtor -Woverloaded-virtual
  -Wold-style-cast -Wcast-qual
  # GCC 12 at -O2 reports the empty value of a temporary std::optional as maybe used
  # uninitialized where it is not (seen with optional<int64_t> and optional<QString>).
  -Wno-maybe-uninitialized
  # Unity chunks include sources as headers, where GCC flags coroutine frames holding
  # file-local types; the types stay file-local either way.
  -Wno-subobject-linkage)
# No signals/slots/emit macros: they clash with other libraries' names and hide which calls
# are Qt's (Q_SIGNALS, Q_SLOTS, Q_EMIT say it).
# QT_USE_QSTRINGBUILDER stays off: with it, `a + b` of texts is a builder that refers to its
# operands, and a lambda or `auto` that returns or keeps one outlives the temporaries it
# refers to (a crash seen only in optimised builds). `+` always makes a QString here.
target_compile_definitions(halvo_flags INTERFACE QT_NO_KEYWORDS)
# The shipped build gives each function and object a section of its own: the client module's
# link lays out the code a start runs side by side and leaves out what nothing reaches
# (src/CMakeLists.txt). Release only, so the test builds keep their objects as they are.
target_compile_options(halvo_flags INTERFACE $<$<CONFIG:Release>:-ffunction-sections -fdata-sections>)
target_include_directories(halvo_flags INTERFACE ${CMAKE_BINARY_DIR}/generated)
if(HALVO_WERROR)
  target_compile_options(halvo_flags INTERFACE -Werror)
endif()
if(HALVO_SANITIZE)
  # float-cast-overflow is not part of -fsanitize=undefined on GCC; every real-to-integer
  # conversion of peer data must be checked, and this catches the ones that are not.
  set(_san -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
  target_compile_options(halvo_flags INTERFACE ${_san})
  target_link_options(halvo_flags INTERFACE ${_san})
endif()

# Linking the forty-odd sanitizer executables with the default linker is a large share of a
# build from nothing; mold (or else lld) links them several times faster. HALVO_LINKER picks
# one by name; "default" keeps the compiler's own.
set(HALVO_LINKER "auto" CACHE STRING "Linker for -fuse-ld: auto, mold, lld, gold or default")
if(HALVO_LINKER STREQUAL "auto")
  include(CheckLinkerFlag)
  foreach(_ld mold lld)
    check_linker_flag(CXX -fuse-ld=${_ld} HALVO_LINKER_${_ld})
    if(HALVO_LINKER_${_ld})
      add_link_options(-fuse-ld=${_ld})
      break()
    endif()
  endforeach()
elseif(NOT HALVO_LINKER STREQUAL "default")
  add_link_options(-fuse-ld=${HALVO_LINKER})
endif()
