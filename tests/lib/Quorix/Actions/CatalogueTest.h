#pragma once

#include "Quorix/Actions/Loader.h"

#include <gtest/gtest.h>

#include <memory>

// Builds one catalogue for all tests of a suite: the tests only read it.
class CatalogueTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Loader = std::make_unique<Quorix::TQuorixActionsLoader>(); }
    static void TearDownTestSuite() { Loader.reset(); }

    static inline std::unique_ptr<Quorix::TQuorixActionsLoader> Loader;
};
