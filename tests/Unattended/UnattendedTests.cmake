# What every terminal's test folder shares: the indicator simulator for its scale and card reader,
# the Modbus server of the tests for its I/O module, the print scheduler and SMTP sink of the
# printer and e-mail tests, and the camera simulator for its snapshots.
function(vendrel_unattended_test_folder)
vendrel_add_test_folder(LABELS unattended)
file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
string(REPLACE "/" "_" name "${rel}")
string(TOLOWER "test_${name}" test_unattended)
# The terminal's scale and card reader read the indicator simulator; its I/O module is a Modbus
# server of the tests.
target_compile_definitions(${test_unattended} PRIVATE VENDREL_INDICATOR_SIM="$<TARGET_FILE:vendrel-indicator-sim>")
vendrel_test_runs(${test_unattended} vendrel-indicator-sim)
target_sources(${test_unattended} PRIVATE "${PROJECT_SOURCE_DIR}/tests/EndToEnd/Site/IndicatorProcess.cpp"
  "${PROJECT_SOURCE_DIR}/tests/EndToEnd/Site/SiteSetup.cpp" "${PROJECT_SOURCE_DIR}/tests/Devices/DigitalIO/ModbusServerThread.cpp")
# The terminal's print loop prints on a queue of the printer tests' scheduler and mails to the
# SMTP sink of the e-mail tests.
target_sources(${test_unattended} PRIVATE "${PROJECT_SOURCE_DIR}/tests/Printers/CupsScheduler.cpp" "${PROJECT_SOURCE_DIR}/tests/Mail/SmtpSink.cpp")
target_include_directories(${test_unattended} PRIVATE "${CUPS_INCLUDE_DIR}")
target_link_libraries(${test_unattended} PRIVATE ${CUPS_LIBRARY})
# The CSV files a kiosk must write, byte for byte.
target_compile_definitions(${test_unattended} PRIVATE VENDREL_EXPECTED_CSV_DIR="${PROJECT_SOURCE_DIR}/tests/Unattended/SecondCustomerKiosk/data/csv")
# The terminal's snapshots come from cameras of the camera simulator.
target_compile_definitions(${test_unattended} PRIVATE VENDREL_CAMERA_SIM="$<TARGET_FILE:vendrel-camera-sim>")
vendrel_test_runs(${test_unattended} vendrel-camera-sim)
endfunction()
