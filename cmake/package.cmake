# What `find_package(ZNT_3DLoaderFBX)` gives a host's own project: the target ZNT_3DLoaderFBX::headers and, in
# ZNT_3DLoaderFBX_MODULE, the installed library, which the host loads at run time rather than links.

include(CMakePackageConfigHelpers)

set(package_folder "${CMAKE_INSTALL_LIBDIR}/cmake/ZNT_3DLoaderFBX")
set(ZNT_MODULE_FILE "${CMAKE_INSTALL_LIBDIR}/ZNT_3DLoaderFBX${CMAKE_SHARED_MODULE_SUFFIX}")

install(EXPORT ZNT_3DLoaderFBXTargets NAMESPACE ZNT_3DLoaderFBX:: DESTINATION "${package_folder}")
configure_package_config_file(cmake/ZNT_3DLoaderFBXConfig.cmake.in
                              "${PROJECT_BINARY_DIR}/package/ZNT_3DLoaderFBXConfig.cmake"
                              INSTALL_DESTINATION "${package_folder}" PATH_VARS ZNT_MODULE_FILE)
# The library is 64-bit, and the version file refuses a project of the other width.
write_basic_package_version_file("${PROJECT_BINARY_DIR}/package/ZNT_3DLoaderFBXConfigVersion.cmake"
                                 COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/package/ZNT_3DLoaderFBXConfig.cmake"
              "${PROJECT_BINARY_DIR}/package/ZNT_3DLoaderFBXConfigVersion.cmake"
        DESTINATION "${package_folder}")
