#pragma once

#define GLIMMERCAM_API __attribute__((visibility("default")))
