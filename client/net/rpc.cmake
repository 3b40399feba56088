# The web RPC channel and the web service access, part of punto_net. The decoding of the
# answers is the library punto_net_rpc_decode of rpcdecode/.
target_sources(punto_net PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/RpcController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServerManager.cpp
)
target_link_libraries(punto_net PUBLIC punto_net_rpc_decode)
