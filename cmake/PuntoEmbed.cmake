# punto_embed_files(<target> NAMESPACE <ns> SYMBOL <sym> BASE <dir> FILES <file>... [HEADER <include>])
#
# Compiles files (text, as a rule) into <target>. A source written when CMake configures defines
#
#     namespace <ns> { const std::map<std::string, std::string_view>& <sym>(); }
#
# which maps each file's path relative to BASE ("pages/faqs.en.txt", always with "/") to its
# contents, byte for byte. BASE and relative FILES are taken from the current source folder.
#
# The declaration comes from one of two places:
# - HEADER "server/account/content/SeedFiles.h": a header of your own, included by the generated
#   source as written, so the compiler checks that the two agree;
# - without HEADER, a generated header "<ns as folders>/<sym>.h" ("punto/account/seedFiles.h"),
#   in an include folder of the build tree that <target> gets as a PUBLIC include directory.
#
# A file is written as raw string literals. CMake reads files as text (a carriage return before
# a line break is dropped, a NUL byte ends the text it writes), and g++ warns about a few
# sequences even inside raw literals, so such a file is written as "\xNN" escapes instead;
# either way it arrives byte for byte.
#
# Every embedded file is a configure dependency: editing one re-runs the configure step and
# rebuilds the generated source (which is rewritten only when its text changes).
# The configure step stops, naming the file, when a file is missing, lies outside BASE, is listed
# twice, or holds the raw-literal terminator `)PUNTO_EMBED"`.
#
# Include it after `list(APPEND CMAKE_MODULE_PATH ${CMAKE_SOURCE_DIR}/cmake)` with
# `include(PuntoEmbed)`, the way the top CMakeLists.txt includes PuntoOptions.

set(PUNTO_EMBED_DELIMITER "PUNTO_EMBED")
# ISO C++ only promises 65,536 characters in one string literal and MSVC stops earlier, so each
# piece holds at most this many bytes and the pieces are joined at run time.
set(PUNTO_EMBED_PIECE_BYTES 60000)

# The C++ text of one initializer list of raw literals that together hold ${text_var}.
function(_punto_embed_pieces out_var text_var)
  set(d "${PUNTO_EMBED_DELIMITER}")
  string(LENGTH "${${text_var}}" length)
  set(pieces "")
  set(start 0)
  while(TRUE)
    math(EXPR left "${length} - ${start}")
    if(left GREATER PUNTO_EMBED_PIECE_BYTES)
      # Cut before a UTF-8 continuation byte (10xxxxxx) rather than inside a character, so that
      # each literal is valid text on its own; three steps back cover any UTF-8 sequence.
      math(EXPR cut "${start} + ${PUNTO_EMBED_PIECE_BYTES}")
      foreach(step RANGE 2)
        string(SUBSTRING "${${text_var}}" ${cut} 1 byte)
        string(HEX "${byte}" hex)
        if(NOT hex MATCHES "^[89ab]")
          break()
        endif()
        math(EXPR cut "${cut} - 1")
      endforeach()
      math(EXPR count "${cut} - ${start}")
    else()
      set(count ${left})
    endif()
    string(SUBSTRING "${${text_var}}" ${start} ${count} piece)
    if(NOT pieces STREQUAL "")
      string(APPEND pieces ",\n")
    endif()
    string(APPEND pieces "R\"${d}(${piece})${d}\"sv")
    math(EXPR start "${start} + ${count}")
    if(start GREATER_EQUAL length)
      break()
    endif()
  endwhile()
  set(${out_var} "{${pieces}}" PARENT_SCOPE)
endfunction()

# The same for a file given as the hex digits of its bytes: escaped literals, which hold any byte.
function(_punto_embed_escaped_pieces out_var hex_var)
  string(LENGTH "${${hex_var}}" digits)
  math(EXPR piece_digits "${PUNTO_EMBED_PIECE_BYTES} * 2")
  set(pieces "")
  set(start 0)
  while(start LESS digits)
    string(SUBSTRING "${${hex_var}}" ${start} ${piece_digits} piece)
    string(REGEX REPLACE "(..)" "\\\\x\\1" piece "${piece}")
    if(NOT pieces STREQUAL "")
      string(APPEND pieces ",\n")
    endif()
    string(APPEND pieces "\"${piece}\"sv")
    math(EXPR start "${start} + ${piece_digits}")
  endwhile()
  set(${out_var} "{${pieces}}" PARENT_SCOPE)
endfunction()

# Whether raw literals of ${text_var} (a file as CMake read it) give back exactly the file's
# bytes (${hex_var}) and compile without a warning.
function(_punto_embed_raw_is_exact out_var text_var hex_var)
  string(HEX "${${text_var}}" text_hex)
  string(ASCII 11 12 vertical_space)
  # CMake's regular expressions stop at a NUL byte, and so does the text CMake would write.
  string(REGEX MATCH "^.+" before_nul "${${text_var}}")
  string(LENGTH "${before_nul}" before_nul_length)
  string(LENGTH "${${text_var}}" length)
  set(exact TRUE)
  if(NOT before_nul_length EQUAL length)
    set(exact FALSE)
  elseif(NOT text_hex STREQUAL ${hex_var})
    # CMake dropped a carriage return before a line break.
    set(exact FALSE)
  elseif(${text_var} MATCHES "\r")
    # A compiler reads a lone carriage return as a line break, even in a raw literal.
    set(exact FALSE)
  elseif(${text_var} MATCHES "\\\\[ \t${vertical_space}]+\n")
    # g++ warns about a backslash with spaces before a line break, even in a raw literal.
    set(exact FALSE)
  elseif(${hex_var} MATCHES "e280a[a-e]|e281a[6-9]")
    # g++ warns about Unicode direction controls (U+202A-U+202E, U+2066-U+2069) in literals;
    # a match off the byte boundaries only makes that file escaped too.
    set(exact FALSE)
  endif()
  set(${out_var} ${exact} PARENT_SCOPE)
endfunction()

# One initializer list of literals holding a file's name or contents: ${text_var} as CMake read
# it, ${hex_var} its exact bytes. what names it in an error.
function(_punto_embed_literal out_var text_var hex_var what)
  _punto_embed_raw_is_exact(raw ${text_var} ${hex_var})
  if(raw)
    set(terminator ")${PUNTO_EMBED_DELIMITER}\"")
    string(FIND "${${text_var}}" "${terminator}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${what} holds ${terminator} at byte ${at}, which would end its raw "
        "string literal early")
    endif()
    _punto_embed_pieces(literal ${text_var})
  else()
    _punto_embed_escaped_pieces(literal ${hex_var})
  endif()
  set(${out_var} "${literal}" PARENT_SCOPE)
endfunction()

# Writes ${text_var} to path unless the file already holds it, so that a configure run that
# changes nothing recompiles nothing.
function(_punto_embed_write path text_var)
  file(WRITE "${path}.new" "${${text_var}}")
  file(COPY_FILE "${path}.new" "${path}" ONLY_IF_DIFFERENT)
  file(REMOVE "${path}.new")
endfunction()

function(punto_embed_files target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "NAMESPACE;SYMBOL;BASE;HEADER" "FILES")
  set(where "punto_embed_files(${target})")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${where}: unexpected arguments: ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "${where}: no target of that name")
  endif()
  if(NOT ARG_NAMESPACE MATCHES "^[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*$")
    message(FATAL_ERROR "${where}: NAMESPACE must be a C++ namespace such as punto::account, not '${ARG_NAMESPACE}'")
  endif()
  if(NOT ARG_SYMBOL MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "${where}: SYMBOL must be a C++ identifier, not '${ARG_SYMBOL}'")
  endif()
  if(NOT ARG_BASE)
    message(FATAL_ERROR "${where}: BASE is required")
  endif()
  if(NOT ARG_FILES)
    message(FATAL_ERROR "${where}: FILES names no file")
  endif()
  if(DEFINED ARG_HEADER AND NOT ARG_HEADER MATCHES "^[^\"<>\n]+$")
    message(FATAL_ERROR "${where}: HEADER must be a path to include, not '${ARG_HEADER}'")
  endif()

  cmake_path(ABSOLUTE_PATH ARG_BASE BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE OUTPUT_VARIABLE base)
  set(entries "")
  set(keys "")
  foreach(file IN LISTS ARG_FILES)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY "${base}" NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${base}" OUTPUT_VARIABLE key)
    if(key MATCHES "^\\.\\.(/|$)" OR IS_ABSOLUTE "${key}")
      message(FATAL_ERROR "${where}: ${path} is not under BASE ${base}")
    endif()
    if(key IN_LIST keys)
      message(FATAL_ERROR "${where}: ${key} is listed twice")
    endif()
    list(APPEND keys "${key}")
    if(NOT EXISTS "${path}" OR IS_DIRECTORY "${path}")
      message(FATAL_ERROR "${where}: no file ${path}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")

    file(READ "${path}" bytes HEX)
    file(READ "${path}" text)
    string(HEX "${key}" key_bytes)
    _punto_embed_literal(key_literal key key_bytes "${where}: the name of ${path}")
    _punto_embed_literal(text_literal text bytes "${where}: ${path}")
    string(APPEND entries "        {join(${key_literal}), join(${text_literal})},\n")
  endforeach()

  set(out "${CMAKE_CURRENT_BINARY_DIR}/punto_embed/${target}")
  string(REPLACE "::" "/" ns_path "${ARG_NAMESPACE}")
  set(declaration "namespace ${ARG_NAMESPACE} {\n\nconst std::map<std::string, std::string_view>& ${ARG_SYMBOL}();\n\n} // namespace ${ARG_NAMESPACE}\n")
  if(DEFINED ARG_HEADER)
    set(header "${ARG_HEADER}")
  else()
    set(header "${ns_path}/${ARG_SYMBOL}.h")
    set(header_text "#pragma once\n\n// Generated by punto_embed_files() for ${target}: the files under ${base},\n// by path relative to it.\n\n#include <map>\n#include <string>\n#include <string_view>\n\n${declaration}")
    _punto_embed_write("${out}/include/${header}" header_text)
    target_include_directories(${target} PUBLIC "${out}/include")
  endif()

  set(source_text "// Generated by punto_embed_files() for ${target} from the files under ${base}:
// edit those, not this.

#include \"${header}\"

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace ${ARG_NAMESPACE} {

namespace {

// Pieces are sv literals so that a NUL byte inside one does not end it.
using namespace std::string_view_literals;

// The pieces of one file, each short enough to be a single string literal anywhere.
std::string join(std::initializer_list<std::string_view> pieces)
{
    std::string text;
    for (std::string_view piece : pieces)
        text += piece;
    return text;
}

} // namespace

const std::map<std::string, std::string_view>& ${ARG_SYMBOL}()
{
    static const std::map<std::string, std::string> texts {
${entries}    };
    // Views into texts, which is never changed after it is built.
    static const std::map<std::string, std::string_view> views(texts.begin(), texts.end());
    return views;
}

} // namespace ${ARG_NAMESPACE}
")
  _punto_embed_write("${out}/${ARG_SYMBOL}.cpp" source_text)
  target_sources(${target} PRIVATE "${out}/${ARG_SYMBOL}.cpp")
endfunction()
