// The headers that every test source includes, on top of the program's own
// precompiled set: GoogleTest and GoogleMock.
#pragma once

#include "CoreHeaders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
