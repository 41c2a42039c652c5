# How the targets we own are built, in the program's build and in the fuzz build of fuzz/ alike.

# Off by default: a packager's or a user's compiler and flags may warn where ours do not, and a
# warning should not stop their build. tools/build, and so tools/test and CI, turn it on.
option(SAEGIMTEUL_WERROR "Treat warnings in our own code as errors" OFF)

# Sets `option` on `file` (from the top of the tree) when the folder being read is the file's, the
# one a target that builds it is made in: it then holds whether the file is named when the
# target is made or added to it later.
function(saegimteul_file_option file option)
    get_filename_component(root ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/.. ABSOLUTE)
    if(NOT EXISTS ${root}/${file})
        message(AUTHOR_WARNING "${file} is gone: update saegimteul_file_quirks()")
    endif()
    get_filename_component(folder ${root}/${file} DIRECTORY)
    if(folder STREQUAL CMAKE_CURRENT_SOURCE_DIR)
        set_source_files_properties(${root}/${file} PROPERTIES COMPILE_OPTIONS ${option})
    endif()
endfunction()

# Files of ours that a compiler or a library's header trips up, each with the least that gets
# them through; the fault is never in the file itself.
function(saegimteul_file_quirks)
    # GCC 12, from -O1 up with AddressSanitizer, takes the std::function of a state that
    # std::regex's compiler moves for unset (GCC bug 105616, in bits/regex_automaton.h).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        saegimteul_file_option(tests/app/ProgressToolTest.cpp -Wno-maybe-uninitialized)
    endif()
    # Clang cannot read qpdf's JSON.hh before qpdf 11.4 as C++20: its vector of JSON inside JSON
    # is destroyed, constexpr, before JSON is complete (qpdf issue 942). The one file that
    # includes qpdf needs nothing of C++20, and is built as C++17.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND DEFINED QPDF_VERSION AND
       QPDF_VERSION VERSION_LESS 11.4)
        saegimteul_file_option(src/print/PdfMending.cpp -std=c++17)
    endif()
endfunction()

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
    saegimteul_file_quirks()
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
