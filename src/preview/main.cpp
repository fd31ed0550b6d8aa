#include "preview/preview_run.h"

int main(int argc, char** argv) {
  return korvane::RunPreview(argc, argv, stdout, stderr);
}
