# The include directory through which a library shows its headers: it holds the library's folder
# alone (a link to it), so that "folder/header.h" resolves for the library itself and for the
# targets that link it, and for nobody else. A library reaches another's headers only by naming it
# in its DEPS, which are what its README allows it to use.
function(suite_library_headers name out)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(dir ${CMAKE_BINARY_DIR}/library_headers/${name})
    get_filename_component(parent ${dir}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${dir}/${folder})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${dir}/${folder} SYMBOLIC)
    endif()
    set(${out} ${dir} PARENT_SCOPE)
endfunction()

# suite_library(NAME [DEPS targets...]): a static library of every .cpp/.h in the calling folder.
function(suite_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    suite_library_headers(${name} headers)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
                                        ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(sources)
        file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
                                        ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
        add_library(${name} STATIC ${all})
        target_include_directories(${name} PUBLIC ${headers})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        # A folder with no code yet still gives its target, so that users can link it.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${headers})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# suite_tests(NAME [DEPS targets...]): one GoogleTest executable of every .cpp in the calling
# folder, run on Qt's offscreen platform. Tests are discovered when CTest runs; a parameterised
# test is named by its suite's name generator, never by a dump of its value, so names are the same
# on every build and `ctest -R` finds them.
function(suite_tests name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "DEPS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
                                        ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(NOT sources)
        return()
    endif()
    file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
                                    ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_executable(${name} ${all})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gmock)
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        NO_PRETTY_VALUES
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${ARG_TIMEOUT})
endfunction()
