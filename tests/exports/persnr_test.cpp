#include "persnr.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* typed;
    const char* digits;  // empty when refused
    const char* why;     // a part of the reason when refused
};

// The reference date is 30 September 2018, the last day of the month exported.
constexpr Case cases[] = {
    {"800101-1231", "198001011231", ""},
    {"8001011231", "198001011231", ""},
    {"19800101-1231", "198001011231", ""},
    {"198001011231", "198001011231", ""},
    {"  800101-1231 ", "198001011231", ""},
    // Born after the reference date in this century: the last one.
    {"181001-1237", "191810011237", ""},
    {"180930-1235", "201809301235", ""},
    // "+" for those of a hundred years or more.
    {"120101+1234", "191201011234", ""},
    {"120101-1234", "201201011234", ""},
    // Leap day, and a coordination number (day raised by 60).
    {"000229-1235", "200002291235", ""},
    {"800161-1238", "198001611238", ""},
    {"800101-1232", "", "kontrollsiffra"},
    {"801301-1237", "", "datum"},
    {"010229-1234", "", "datum"},
    {"800132-1234", "", "datum"},
    {"800101-123", "", "10 eller 12"},
    {"80010112311", "", "10 eller 12"},
    {"8001O1-1231", "", "siffror"},
    {"", "", "saknas"},
};

TEST(Persnr12Test, TypedFormsGiveTwelveDigitsOrAReason) {
    for (const Case& c : cases) {
        const Persnr12 r = ToPersnr12(c.typed, 2018, 9, 30);
        if (*c.digits) {
            EXPECT_TRUE(r.ok) << c.typed << ": " << r.why;
            EXPECT_EQ(r.digits, c.digits) << c.typed;
        } else {
            EXPECT_FALSE(r.ok) << c.typed << " gave " << r.digits;
            EXPECT_NE(r.why.find(c.why), std::string::npos) << c.typed << ": " << r.why;
        }
    }
}

}  // namespace
