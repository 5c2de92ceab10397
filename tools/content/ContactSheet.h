// One PNG showing every picture and sprite the generator made, with its name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Pack.h"

namespace tv::content {

bool WriteContactSheet(const std::vector<std::unique_ptr<Job>>& jobs, const std::string& path);

}  // namespace tv::content
