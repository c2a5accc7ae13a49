# Installs the build tree into a fresh prefix and checks what a user's desktop and the installed
# program rely on. BUILD: the build tree; WORK: the prefix (emptied first); VALIDATE:
# desktop-file-validate.
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${WORK}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${out}")
endif()

foreach(path bin/lectoria bin/lectoria-convert
             share/lectoria/HelpBackButton.png share/lectoria/Help/english/index.html
             share/applications/org.lectoria.Lectoria.desktop
             share/mime/packages/org.lectoria.Lectoria.xml
             share/icons/hicolor/48x48/apps/org.lectoria.Lectoria.png)
  if(NOT EXISTS "${WORK}/${path}")
    message(FATAL_ERROR "The install lacks ${path}")
  endif()
endforeach()
# The installed filter runs from the prefix and converts.
execute_process(COMMAND "${WORK}/bin/lectoria-convert" INPUT_FILE "${CMAKE_CURRENT_LIST_FILE}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The installed lectoria-convert failed (${status}): ${out}")
endif()

if(NOT VALIDATE)
  message(FATAL_ERROR "desktop-file-validate is missing; scripts/deps.sh installs it")
endif()
execute_process(COMMAND "${VALIDATE}" "${WORK}/share/applications/org.lectoria.Lectoria.desktop"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "The installed desktop file does not validate:\n${out}")
endif()
file(REMOVE_RECURSE "${WORK}")
