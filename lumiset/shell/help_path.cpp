#include "shell/help_path.h"

#include "afx/afx.h"
#include "resources/resource_ids.h"

std::string HelpFilePath() {
    char folder[256] = {};
    LoadStringA(AfxGetResourceHandle(), IDS_HELP_FOLDER, folder, sizeof folder);
    return std::string(folder) + kHelpFileName;
}
