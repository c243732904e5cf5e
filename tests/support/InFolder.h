#pragma once

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

// The run's own folder as the current one, so that a file can be named by
// a relative name that starts with a dash.
class InFolder : public ScratchFolder {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ScratchFolder::SetUp());
        enterFolder();
    }
};
