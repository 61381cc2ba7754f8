// QtWidgetsPch.h and QtTest, for the test executables.
#include "QtWidgetsPch.h"

#include <QtTest/QtTest>
