# The JDK the Java bridge compiles against and embeds: OpenJDK 17 unless JAVA_HOME says
# otherwise (-DJAVA_HOME=...). The environment's JAVA_HOME is deliberately not followed, so a
# newer JDK installed beside it is never picked up by accident.
# Included by every folder that builds Java or links the JVM (UseJava keeps directory state).
set(JAVA_HOME "/usr/lib/jvm/java-17-openjdk-amd64"
    CACHE PATH "JDK (OpenJDK 17) that the Java bridge builds against and embeds")

find_package(Java 17 COMPONENTS Development)
# jni.h is needed in every configuration (the bridge always compiles); libjvm only when the
# desktop JVM is embedded.
if(VANTREL_WITH_JVM)
  find_package(JNI REQUIRED COMPONENTS JVM)
  if(NOT Java_FOUND)
    message(FATAL_ERROR "VANTREL_WITH_JVM needs javac from ${JAVA_HOME}")
  endif()
else()
  find_package(JNI COMPONENTS JVM)
  if(NOT TARGET JNI::JNI)
    message(FATAL_ERROR "The Java bridge needs jni.h (a JDK at JAVA_HOME=${JAVA_HOME})")
  endif()
endif()
if(Java_FOUND)
  include(UseJava)
endif()
