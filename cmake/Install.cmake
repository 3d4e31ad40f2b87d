# cmake --install BUILD --prefix P: the program folder P/lib/pellucidart with both programs, the
# template library and start-up picture (pic/), the help; the commands linked into P/bin. The
# programs find their folder from their own file, so the links work from anywhere.
install(TARGETS pellucidart pellucidart-cli RUNTIME DESTINATION ${PA_PROGRAM_DIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/pic DESTINATION ${PA_PROGRAM_DIR})
foreach(command pellucidart pellucidart-cli)
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(REMOVE \"\${bin}/${command}\")
    file(CREATE_LINK \"../${PA_PROGRAM_DIR}/${command}\" \"\${bin}/${command}\" SYMBOLIC)
    message(STATUS \"Linking: \${bin}/${command}\")")
endforeach()
# The shipped programs get Debian's usual hardening at link time: relocations read-only once
# loaded, and bound at start.
foreach(program pellucidart pellucidart-cli)
  target_link_options(${program} PRIVATE LINKER:-z,relro LINKER:-z,now)
endforeach()
