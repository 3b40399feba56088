# punto-dealer roads: results in, the road bodies the table would send out.
punto_library(punto_dealer_roads_command
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RoadsCommand.cpp
  PRIVATE punto_table_roads punto_records
)
