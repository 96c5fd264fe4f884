#include "GameRun.h"

#include <gtest/gtest.h>
