// The programs look host names up through the platform's resolver.
#pragma once

#include "host_resolver.h"
