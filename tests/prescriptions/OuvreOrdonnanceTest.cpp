/*
 * Checks that the opener can be named, without calling it.
 */
#include "prescriptions/OuvreOrdonnance.h"

#include <gtest/gtest.h>

TEST(OuvreOrdonnance, IsDeclaredForTheOpeners) { EXPECT_NE(&OuvreOrdonnance, nullptr); }
