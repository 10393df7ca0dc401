// The intro's embedded data, made by the build from the files in this folder
// (see cmake/EmbedAsset.cmake). Each array is followed by one zero byte.
#pragma once

