# The web build's libraries: built for WebAssembly from Debian's source packages by
# scripts/web-deps.sh into a per-machine cache folder, named here by QF_WEB_DEPS. The targets
# carry the same names as the desktop's, so no folder's CMakeLists knows which build it is in.
set(QF_WEB_DEPS "$ENV{QF_WEB_DEPS}" CACHE PATH "The folder scripts/web-deps.sh printed")
if(NOT EXISTS "${QF_WEB_DEPS}/.complete")
  message(FATAL_ERROR "QF_WEB_DEPS (\"${QF_WEB_DEPS}\") holds no finished web libraries; build with ./scripts/web.sh")
endif()
set(web_include ${QF_WEB_DEPS}/include)
set(web_lib ${QF_WEB_DEPS}/lib)

function(qf_web_library target)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(includes)
  foreach(dir ${ARG_INCLUDES})
    list(APPEND includes ${web_include}/${dir})
  endforeach()
  set(libs)
  foreach(lib ${ARG_LIBS})
    list(APPEND libs ${web_lib}/lib${lib}.a)
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                             INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${includes}"
                                             INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

qf_web_library(SDL2::SDL2 INCLUDES SDL2 LIBS SDL2)
qf_web_library(nlohmann_json::nlohmann_json INCLUDES .)
qf_web_library(glm::glm INCLUDES .)
qf_web_library(SQLite::SQLite3 INCLUDES . LIBS sqlite3)
qf_web_library(PkgConfig::BULLET INCLUDES bullet LIBS BulletDynamics BulletCollision LinearMath)
qf_web_library(recast INCLUDES recastnavigation LIBS DetourCrowd Detour Recast)
qf_web_library(stb INCLUDES stb)
qf_web_library(imgui INCLUDES imgui LIBS imgui)
target_link_libraries(imgui INTERFACE SDL2::SDL2)
# WebGL 2 is linked directly (render/internal/Gl.h); there are no threads to link.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
