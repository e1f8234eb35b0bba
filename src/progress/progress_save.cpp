#include "progress/progress_save.h"

// The save operations are templates over the stored type and live in the header; the instances the game uses
// are made here once so that every caller shares them.
namespace trackway {

template void ProgressSave::Save<bool>(const bool&, const std::string&);
template void ProgressSave::Save<int>(const int&, const std::string&);
template void ProgressSave::Save<float>(const float&, const std::string&);
template void ProgressSave::Save<std::string>(const std::string&, const std::string&);
template bool ProgressSave::Load<bool>(const std::string&);
template int ProgressSave::Load<int>(const std::string&);
template float ProgressSave::Load<float>(const std::string&);
template std::string ProgressSave::Load<std::string>(const std::string&);

}  // namespace trackway
