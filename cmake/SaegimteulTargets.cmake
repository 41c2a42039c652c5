# SPDX-License-Identifier: GPL-3.0-or-later
# How the targets we own are built, in the program's build and in the fuzz build of fuzz/ alike.

# Off by default: a packager's or a user's compiler and flags may warn where ours do not, and a
# warning should not stop their build. tools/build, and so tools/test and CI, turn it on.
option(SAEGIMTEUL_WERROR "Treat warnings in our own code as errors" OFF)

# Warnings for the targets we own; third-party headers stay out of it.
function(saegimteul_target_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
    if(SAEGIMTEUL_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    # GCC 12 reports std::string copies as overlapping at -O3 (a known false positive).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    target_compile_definitions(${target} PRIVATE QT_NO_CONTEXTLESS_CONNECT QT_NO_KEYWORDS)
endfunction()

# saegimteul_executable(<target> <source>... LINK <library>...): a program of ours (a test, a
# benchmark, a fuzz harness), linked PRIVATE to the libraries and built with our warnings.
function(saegimteul_executable target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINK")
    add_executable(${target} ${arg_UNPARSED_ARGUMENTS})
    target_link_libraries(${target} PRIVATE ${arg_LINK})
    saegimteul_target_warnings(${target})
endfunction()

# For targets without a QObject: nothing for moc, uic or rcc to look at, so no time spent on it.
function(saegimteul_no_autogen)
    set_target_properties(${ARGN} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()
