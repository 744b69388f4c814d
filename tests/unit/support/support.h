// Helpers shared by the unit tests: the headless platform, reset between tests.
#pragma once
