# Every target of our own code warns; Qt and GoogleTest come in as system headers. Warnings are errors in
# the project's own CI and developer builds (scripts/setup.sh turns TESSARY_WERROR on); a build with
# someone else's compiler or flags only reports them.
option(TESSARY_WERROR "Treat warnings as errors (the project's CI and developer builds)" OFF)

function(tessary_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    # GCC 12 at -O3 takes every "text" + std::string for an overlapping copy inside the standard library
    # (a false -Wrestrict, gone in GCC 13); the warning says nothing about our code there.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(TESSARY_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
