cmake_policy(SET CMP0007 NEW)
# Run by the target layer_check on every build (cmake -DROOT=<source root> -P CheckLayers.cmake):
# each include that points the wrong way is named with its file, and the build fails.

# Between the top folders, what each may not include:
# engine/ and realtime/ never include client/ or server/; client/ never includes server/.
set(forbiddenRules
  "engine|client/|server/|realtime/"
  "realtime|client/|server/|engine/"
  "client|server/"
)

# Inside client/, the arrows run one way: foundation <- net <- scoreboard <- table <- screens
# <- app, with widgets and layout just above the foundation, serving every layer above them.
# Each folder lists the client folders it may include (a prefix of the included path); net
# takes from scoreboard only the road records that its events carry. Every folder of client/
# needs a rule here, so that a new folder is placed in the order before it is used.
set(clientRules
  "client/foundation|client/foundation/"
  "client/widgets|client/foundation/|client/widgets/"
  "client/layout|client/foundation/|client/widgets/|client/layout/"
  "client/net|client/foundation/|client/net/|client/scoreboard/records/"
  "client/scoreboard|client/foundation/|client/widgets/|client/layout/|client/net/|client/scoreboard/"
  "client/table|client/foundation/|client/widgets/|client/layout/|client/net/|client/scoreboard/|client/table/"
  "client/screens|client/foundation/|client/widgets/|client/layout/|client/net/|client/scoreboard/|client/table/|client/screens/"
  "client/app|client/"
)

# The one exception: the app is where the client meets the servers it starts in its own
# process when no address is given, so client/app alone may include the stack.
set(forbiddenExceptions
  "client/app|server/stack/"
)

set(failed FALSE)
set(includePattern "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">]")

# The included paths of one source file, as written between the quotes or brackets.
function(included_paths source out)
  file(STRINGS "${source}" lines REGEX "${includePattern}")
  set(paths "")
  foreach(line IN LISTS lines)
    if(line MATCHES "${includePattern}")
      list(APPEND paths "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${paths}" PARENT_SCOPE)
endfunction()

function(sources_under folder out)
  file(GLOB_RECURSE found "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(report source path reason)
  file(RELATIVE_PATH rel "${ROOT}" "${source}")
  message(NOTICE "layer rule broken: ${rel} includes \"${path}\" (${reason})")
  set(failed TRUE PARENT_SCOPE)
endfunction()

function(starts_with_any text prefixes out)
  set(${out} FALSE PARENT_SCOPE)
  foreach(prefix IN LISTS prefixes)
    string(FIND "${text}" "${prefix}" at)
    if(at EQUAL 0)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

foreach(rule IN LISTS forbiddenRules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 layer)
  list(SUBLIST parts 1 -1 forbidden)
  string(REPLACE ";" ", " forbiddenText "${forbidden}")
  sources_under("${layer}" sources)
  foreach(source IN LISTS sources)
    included_paths("${source}" paths)
    foreach(path IN LISTS paths)
      starts_with_any("${path}" "${forbidden}" hit)
      if(hit)
        file(RELATIVE_PATH rel "${ROOT}" "${source}")
        foreach(exception IN LISTS forbiddenExceptions)
          string(REPLACE "|" ";" allowedParts "${exception}")
          list(GET allowedParts 0 allowedFolder)
          list(GET allowedParts 1 allowedPath)
          string(FIND "${rel}" "${allowedFolder}/" inFolder)
          string(FIND "${path}" "${allowedPath}" toPath)
          if(inFolder EQUAL 0 AND toPath EQUAL 0)
            set(hit FALSE)
          endif()
        endforeach()
      endif()
      if(hit)
        report("${source}" "${path}" "${layer}/ never includes ${forbiddenText}")
      endif()
    endforeach()
  endforeach()
endforeach()

set(ruledFolders "")
foreach(rule IN LISTS clientRules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(SUBLIST parts 1 -1 allowed)
  list(APPEND ruledFolders "${folder}")
  string(REPLACE ";" ", " allowedText "${allowed}")
  sources_under("${folder}" sources)
  foreach(source IN LISTS sources)
    included_paths("${source}" paths)
    foreach(path IN LISTS paths)
      # Headers are included from the repository root; a path that climbs with ".." could
      # reach any folder unseen by the prefixes below.
      if(path MATCHES "(^|/)\\.\\.(/|$)")
        report("${source}" "${path}" "includes are written from the repository root, without ..")
        continue()
      endif()
      if(NOT path MATCHES "^client/")
        continue()
      endif()
      starts_with_any("${path}" "${allowed}" hit)
      if(NOT hit)
        report("${source}" "${path}" "${folder} may include only ${allowedText}")
      endif()
    endforeach()
  endforeach()
endforeach()

# A client folder without a rule, or a source straight in client/, has no place in the order.
file(GLOB clientEntries LIST_DIRECTORIES true RELATIVE "${ROOT}" "${ROOT}/client/*")
foreach(entry IN LISTS clientEntries)
  if(IS_DIRECTORY "${ROOT}/${entry}")
    list(FIND ruledFolders "${entry}" at)
    sources_under("${entry}" sources)
    if(at EQUAL -1 AND sources)
      message(NOTICE "layer rule missing: ${entry} has sources but no place in the client's layers (cmake/CheckLayers.cmake)")
      set(failed TRUE)
    endif()
  elseif(entry MATCHES "\\.(h|cpp)$")
    message(NOTICE "layer rule missing: ${entry} sits in client/ itself, outside every layer")
    set(failed TRUE)
  endif()
endforeach()

if(failed)
  message(FATAL_ERROR "layer check failed")
endif()
