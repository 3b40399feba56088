# The game event channel: the sender and receiver of the table's numbered events, and the
# router that hands them to the open table through TableEvents. The pure decoding of an event
# body is the small library punto_net_decode (decode/, added with the other sub-folders), so
# that the fuzz target needs nothing of the network.
target_sources(punto_net PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EventController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameController.cpp
)
target_link_libraries(punto_net PUBLIC punto_net_decode)
