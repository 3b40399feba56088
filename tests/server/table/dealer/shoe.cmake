punto_test(punto_dealer_shoe_commands_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShoeCommandsTest.cpp
  LIBS punto_dealer_shoe_commands nlohmann_json::nlohmann_json
  LABELS server_table
)
