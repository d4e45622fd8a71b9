cmake_minimum_required(VERSION 3.25)
# The screenshot tool's command line: --help and -h print the usage, an unknown option (where
# the folder goes, or after it) is refused with its name, and none of them makes a folder.
#   cmake -DTOOL=<path of orvo_screens> -DWORK=<scratch folder> -P check_options.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(expect code stream text)
  execute_process(COMMAND "${TOOL}" ${ARGN} WORKING_DIRECTORY "${WORK}" TIMEOUT 60
                  RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT got STREQUAL "${code}")
    message(FATAL_ERROR "orvo_screens ${ARGN}: exit ${got}, expected ${code}\n${out}${err}")
  endif()
  if(stream STREQUAL "out")
    set(said "${out}")
  else()
    set(said "${err}")
  endif()
  string(FIND "${said}" "${text}" at)
  if(at LESS 0)
    message(FATAL_ERROR "orvo_screens ${ARGN}: \"${text}\" not on std${stream}:\n${out}${err}")
  endif()
  file(GLOB made "${WORK}/*")
  if(made)
    message(FATAL_ERROR "orvo_screens ${ARGN} made ${made}")
  endif()
endfunction()

expect(0 out "usage: orvo_screens <out-dir>" --help)
expect(0 out "usage: orvo_screens <out-dir>" -h)
expect(2 err "unknown option: --bogus" --bogus)
expect(2 err "unknown option: --bogus" shots --bogus)
expect(2 err "usage: orvo_screens <out-dir>")
