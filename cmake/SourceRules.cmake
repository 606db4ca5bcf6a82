# Rules on the sources that the compiler cannot check, run as a test:
#   cmake -DROOT=<source folder> -P cmake/SourceRules.cmake
# - No string builders: with QT_USE_QSTRINGBUILDER (or QStringBuilder used by name) a text
#   sum kept in `auto` or returned from a lambda refers to temporaries that are gone.
# - No signal await with a time-out of QCoro's own (qCoro(object, signal, limit), or a
#   waitFor... on a qCoro wrapper): when the time-out wins while the signal's delivery is
#   queued, that delivery reaches an awaiter that no longer exists. signalWithin and
#   withTimeout (core/time/Timeout.h) are the safe forms.
# - No braces inside a co_await expression: GCC 12 destroys a braced (aggregate) temporary
#   there twice, e.g. co_await f(Locale{code, {}}) frees the code's text while it is still
#   held. Name the argument, or the task, first.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "SourceRules: pass -DROOT=<source folder>")
endif()
file(GLOB_RECURSE _files
  ${ROOT}/src/*.cpp ${ROOT}/src/*.h ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h
  ${ROOT}/tools/*.cpp ${ROOT}/tools/*.h ${ROOT}/bench/*.cpp ${ROOT}/bench/*.h)
file(GLOB_RECURSE _cmake ${ROOT}/CMakeLists.txt ${ROOT}/src/CMakeLists.txt ${ROOT}/tests/CMakeLists.txt
  ${ROOT}/tools/CMakeLists.txt ${ROOT}/bench/CMakeLists.txt ${ROOT}/cmake/*.cmake)
list(REMOVE_ITEM _cmake ${ROOT}/cmake/SourceRules.cmake)

set(_faults "")
foreach(_f ${_cmake})
  file(STRINGS ${_f} _hits REGEX "^[^#]*QT_USE_QSTRINGBUILDER")
  if(_hits)
    list(APPEND _faults "${_f}: defines QT_USE_QSTRINGBUILDER")
  endif()
endforeach()
foreach(_f ${_files})
  file(READ ${_f} _text)
  # Comments may name the forms they warn about.
  string(REGEX REPLACE "//[^\n]*" "" _code "${_text}")
  if(_code MATCHES "QT_USE_QSTRINGBUILDER|QStringBuilder")
    list(APPEND _faults "${_f}: uses QStringBuilder")
  endif()
  # Braces in what a co_await awaits: walk from the keyword to the end of its operand (a
  # semicolon, or a bracket that closes one opened before it). Texts cannot hold braces here.
  string(REGEX REPLACE "\"([^\"\\\\\n]|\\\\.)*\"" "\"\"" _bare "${_code}")
  string(REGEX MATCHALL "co_await[^;]*" _awaits "${_bare}")
  foreach(_await ${_awaits})
    if(NOT _await MATCHES "{")
      continue()
    endif()
    string(LENGTH "${_await}" _len)
    set(_depth 0)
    set(_i 8)
    while(_i LESS _len)
      string(SUBSTRING "${_await}" ${_i} 1 _c)
      if(_c STREQUAL "(" OR _c STREQUAL "[")
        math(EXPR _depth "${_depth} + 1")
      elseif(_c STREQUAL ")" OR _c STREQUAL "]")
        if(_depth EQUAL 0)
          break()
        endif()
        math(EXPR _depth "${_depth} - 1")
      elseif(_c STREQUAL "{")
        string(SUBSTRING "${_await}" 0 ${_i} _head)
        string(REGEX REPLACE "[ \t\r\n]+" " " _head "${_head}")
        list(APPEND _faults "${_f}: a braced temporary inside a co_await expression: ${_head}{")
        break()
      endif()
      math(EXPR _i "${_i} + 1")
    endwhile()
  endforeach()
  string(REGEX MATCHALL "qCoro\\(([^()]|\\([^()]*\\))*\\)([ \t\r\n]*\\.[ \t\r\n]*waitFor[A-Za-z]*)?" _calls "${_code}")
  foreach(_call ${_calls})
    if(_call MATCHES "waitFor[A-Za-z]*$")
      list(APPEND _faults "${_f}: waits on a qCoro wrapper with its own time-out: ${_call}")
      continue()
    endif()
    # Arguments at the top level: drop what nested parentheses hold, then count commas.
    string(REGEX REPLACE "^qCoro\\((.*)\\)$" "\\1" _args "${_call}")
    string(REGEX REPLACE "\\([^()]*\\)" "" _args "${_args}")
    string(REGEX MATCHALL "," _commas "${_args}")
    list(LENGTH _commas _n)
    if(_n GREATER 1)
      string(REGEX REPLACE "[ \t\r\n]+" " " _call "${_call}")
      list(APPEND _faults "${_f}: awaits a signal with a time-out of QCoro's own: ${_call}")
    endif()
  endforeach()
endforeach()

if(_faults)
  list(JOIN _faults "\n" _text)
  message(FATAL_ERROR "Source rules broken:\n${_text}")
endif()
list(LENGTH _files _count)
message(STATUS "Source rules hold in ${_count} files")
