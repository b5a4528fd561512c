// The unit that the test programs' precompiled header is compiled beside (see
// vendrel_test_precompiled_headers in tests/CMakeLists.txt).
