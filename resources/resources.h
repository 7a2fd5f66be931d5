#pragma once
// Registers the compiled-in pictures; call once before the first picture is used.
namespace anketer {
void initResources();
}
