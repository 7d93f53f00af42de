# Run at every build (cmake -P): writes OUTPUT from INPUT with the current commit. configure_file
# leaves an unchanged file alone, so a build on the same commit relinks nothing.
execute_process(
  COMMAND git rev-parse --short HEAD
  WORKING_DIRECTORY ${SOURCE_DIR}
  OUTPUT_VARIABLE SKYFRAY_COMMIT
  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT SKYFRAY_COMMIT)
  set(SKYFRAY_COMMIT "unknown")
endif()
configure_file(${INPUT} ${OUTPUT} @ONLY)
