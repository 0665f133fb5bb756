#pragma once
int Api();
