# Writes the desktop entry at install time, naming the command by its full path under the prefix
# chosen then, so it starts whether or not PREFIX/bin is on the desktop's search path.
set(command "${CMAKE_INSTALL_PREFIX}/bin/pellucidart")
set(exec "${command}")
if(command MATCHES "[ \t]")
  set(exec "\"${command}\"")  # the entry's quoting for a path with blanks
endif()
file(READ "${CMAKE_CURRENT_LIST_DIR}/pellucidart.desktop.in" entry)
string(REPLACE "@PA_EXEC@" "${exec}" entry "${entry}")
string(REPLACE "@PA_COMMAND@" "${command}" entry "${entry}")
set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/${PA_DESKTOP_ID}.desktop")
message(STATUS "Installing: ${target}")
file(WRITE "${target}" "${entry}")
