// Test tables whose cases carry a `name`: the name, not the case's bytes, in test reports and in
// the test's own name. A file brings PrintTo into the namespace of its cases with
// `using named_cases::PrintTo;` and passes named_cases::caseName to INSTANTIATE_TEST_SUITE_P.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace named_cases {

template <typename Case>
concept Named = requires(const Case& testCase) {
    std::string(testCase.name);
};

// Found by GoogleTest's printer for any named case in a namespace that uses it.
template <Named Case>
void PrintTo(const Case& testCase, std::ostream* out) {
    *out << testCase.name;
}

struct CaseName {
    template <Named Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return std::string(info.param.name);
    }
};

// The test name generator: the case's name.
inline constexpr CaseName caseName;

}  // namespace named_cases
