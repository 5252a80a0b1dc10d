/*
 * Claims and owns a scratch directory: the constructor draws random names until one is newly made,
 * and the destructor deletes whatever path_ names.
 */
#include "support/temp_dir.h"

#include <random>
#include <system_error>

namespace testing_support {

TempDir::TempDir() {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() / ("gridlock-test-" + std::to_string(rd()));
        std::error_code ec;
        // False for a name that already exists, so an existing directory is not adopted.
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory");
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports a failed removal in ec instead of throwing filesystem_error
    // from a destructor.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace testing_support
