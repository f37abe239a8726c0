#pragma once

// Declared shape of the local configuration resource "QmConfig/configs". The SDK reads
// the resource as a generic JSON value; these records document its two sections.

#include <string>

class LocalConfigModel {
 public:
  std::string app_id;
  std::string package_name;
  std::string banner_id;
  std::string intersititial_id;
  std::string reward_video_id;
};

class LocalConfigJsonArryModel {
 public:
  LocalConfigModel wechat;
  LocalConfigModel test;
};
