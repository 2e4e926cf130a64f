#pragma once
// Where the tests find what the build made and what the project was given.
#include <string>

namespace testsupport {

inline std::string sourceDir() { return EMBERFOLD_SOURCE_DIR; }
inline std::string resourcesDir() { return EMBERFOLD_RESOURCES_DIR; }
// ../shared beside the project: test data we were given (read-only).
inline std::string sharedDir() { return EMBERFOLD_SHARED_DIR; }
inline std::string fixturesDir() { return EMBERFOLD_FIXTURES_DIR; }

}  // namespace testsupport
