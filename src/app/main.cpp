#include "app/conversion_run.h"

int main(int argc, char** argv) {
  return korvane::RunConversion(argc, argv, stdout, stderr);
}
