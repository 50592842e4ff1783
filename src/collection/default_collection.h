// The collection every new start and the New command begin with: the root series and the
// country structures of the user's home country, with their price lists.
#pragma once

#include "collection/country_structures.h"
#include "collection/file_notice.h"
#include "collection/main_data.h"

#include <functional>
#include <memory>

// Replaces the collection in `data` by the default one. Files that could not be read are
// returned for the window to report. The records of the collection before go to `retire`, which
// frees them a part at a time; without it they are freed at once.
FileNotices CreateDefaultDatabase(MainData &data, const StructureTexts &texts = {},
                                  const std::function<void(std::unique_ptr<RetiredRecords>)> &retire = {});
