# Run by `cmake --install`: writes the desktop entry with the launcher's full path in its Exec
# key and installs it into share/applications.

if(IS_ABSOLUTE "${RB_BINDIR}")
    set(launcher "${RB_BINDIR}/raybench2-launcher")
else()
    set(launcher "${CMAKE_INSTALL_PREFIX}/${RB_BINDIR}/raybench2-launcher")
endif()
if(launcher MATCHES "[\n\r\t]")
    message(FATAL_ERROR "A desktop entry cannot start a program whose path holds a line break or tab: ${launcher}")
endif()

# The Exec key's quoting: inside double quotes a backslash escapes ", `, $ and itself.
set(exec "${launcher}")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "\"" "\\\"" exec "${exec}")
string(REPLACE "`" "\\`" exec "${exec}")
string(REPLACE "$" "\\$" exec "${exec}")
set(exec "\"${exec}\"")
# Then the value's own escaping as a string, and "%" is the start of a field code.
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")

file(READ "${RB_DESKTOP_TEMPLATE}" entry)
string(REPLACE "@RB_LAUNCHER_EXEC@" "${exec}" entry "${entry}")
file(WRITE "${RB_DESKTOP_FILE}" "${entry}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${RB_DATADIR}/applications" TYPE FILE FILES "${RB_DESKTOP_FILE}")
