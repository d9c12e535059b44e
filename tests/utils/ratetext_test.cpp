// Reading the amount typed into a rate field.

#include "ratetext.h"

#include <gtest/gtest.h>

#include <optional>

TEST(ReadRateText, TakesOnlyAWholeNumber) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"12.50", 12.5}, {" 12.5", 12.5},  {"   135.23", 135.23},
        {"12", 12.0},    {"+7", 7.0},      {"-2.00", -2.0},
        {"1.", 1.0},     {".5", 0.5},      {"-.25", -0.25},
        {".", 0.0},      {"-.", 0.0},      {"+.", 0.0},
        {"1e2", 100.0},  {"1.5E-1", 0.15}, {"2e+3", 2000.0},
        {"12,50", 12.5}, {"145,50", 145.5}, {",5", 0.5},
        {"1,2,3", {}},   {"1,.2", {}},     {"1.2,3", {}},
        {"12.5 ", {}},   {"", {}},
        {" ", {}},       {"1 000", {}},    {"1,000.00", {}},
        {"abc", {}},     {"12kr", {}},     {"1e", {}},
        {"1e+", {}},     {"e5", {}},       {"--1", {}},
        {"+-1", {}},     {"1..2", {}},     {".e1", {}},
        {"1e999", {}},   {"\t12", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadRateText(c.text), c.value) << '"' << c.text << '"';
    }
}
